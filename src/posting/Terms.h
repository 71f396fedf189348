// The practice's terms, kept once in the shared globals.
#pragma once

#include "common/Globals.h"

namespace posting {

using common::CostTerm;
using common::FeeEarnerTerm;
using common::MatterTerm;
using common::MatterTypeTerm;

} // namespace posting
