// What the archive's pickers share: they read through their opener's archive connection, which each only
// borrows from being opened until it unloads.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

namespace archive {

template <class PickerBase> class ArchivePicker : public PickerBase
{
public:
    using PickerBase::PickerBase;

    // The opener's connection, which the picker only borrows.
    platform::db::Connection *ArchConnection = nullptr;

protected:
    // The one picker of the kind, borrowing `archive`, to be opened under its box.
    template <class Picker> static Picker *borrowing(platform::db::Connection &archive)
    {
        auto *list = platform::ui::Forms::instance<Picker>();
        list->ArchConnection = &archive;
        return list;
    }
    void Form_Unload() override
    {
        PickerBase::Form_Unload();
        ArchConnection = nullptr;
    }
};

} // namespace archive
