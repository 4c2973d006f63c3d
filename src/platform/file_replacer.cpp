#include "platform/file_replacer.h"

#include <QSaveFile>

namespace fenmarch {
namespace {

bool Fail(std::string* error, const QString& reason)
{
    if (error)
        *error = reason.toStdString();
    return false;
}

} // namespace

bool AtomicFileReplacer::Replace(const std::string& path, std::string_view bytes,
                                 std::string* error)
{
    // QSaveFile writes beside the target, keeps an existing target's permissions and renames
    // on commit; until then, and after cancelWriting(), the old file stays as it was.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(error, file.errorString());

    // One call and a count check: QSaveFile records an error only when a write stores
    // nothing, so a short write (disk full, file-size limit) would otherwise be committed.
    const qint64 size = static_cast<qint64>(bytes.size());
    const qint64 written = file.write(bytes.data(), size);
    if (written != size) {
        const QString reason =
            file.error() != QFileDevice::NoError
                ? file.errorString()
                : QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(size);
        file.cancelWriting();
        return Fail(error, reason);
    }
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

} // namespace fenmarch
