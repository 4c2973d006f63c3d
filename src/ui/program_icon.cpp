#include "ui/program_icon.h"

#include "ui/program_icon_pixels.h"

#include <QImage>
#include <QPixmap>

namespace fenmarch {
namespace {

template <int Size> QPixmap PixmapOf(const std::uint32_t (&pixels)[Size * Size])
{
    return QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar*>(pixels), Size, Size, QImage::Format_ARGB32));
}

} // namespace

QIcon LoadProgramIcon()
{
    // From pixels built into the program rather than from the PNG files: reading an image file
    // would load every image format plugin at start-up.
    QIcon icon;
    icon.addPixmap(PixmapOf<16>(kProgramIcon16));
    icon.addPixmap(PixmapOf<32>(kProgramIcon32));
    return icon;
}

} // namespace fenmarch
