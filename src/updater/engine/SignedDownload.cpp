#include "updater/engine/SignedDownload.h"

#include "platform/crypto/Signature.h"
#include "platform/http/Http.h"

namespace updater {

bool signedByMaker(const UpdateSite &site, const QByteArray &bytes, const QByteArray &signature)
{
    return platform::crypto::verifyDetached(bytes, signature, site.publicKey);
}

SignedFile fetchSigned(const UpdateSite &site, const QString &folder, const QString &fileName)
{
    SignedFile file;
    const platform::http::Reply body = platform::http::getBytes(fileUrl(folder, fileName));
    if (!body.ok())
        return file;
    const platform::http::Reply sig = platform::http::getBytes(fileUrl(folder, fileName + kSignatureSuffix));
    if (!sig.ok())
        return file;
    file.bytes = body.body;
    file.signature = sig.body;
    file.outcome = signedByMaker(site, file.bytes, file.signature) ? Fetched::Verified : Fetched::BadSignature;
    return file;
}

} // namespace updater
