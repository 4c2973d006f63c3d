#include "browser/region_choice.h"

#include "browser/country_cell.h"

#include <QLabel>

namespace fenmarch {

RegionChoice::RegionChoice(QWidget* parent)
    : QComboBox(parent), m_label(new QLabel(tr("Regio&n:"), parent))
{
    addItem(tr("Any"), QString());
    for (const char* code : {"EU", "NA", "SA", "AS", "OC", "AF"})
        addItem(RegionName(QLatin1String(code)), QLatin1String(code));
    setObjectName(QStringLiteral("region"));
    setAccessibleName(tr("Region"));
    setToolTip(tr("Only servers on this continent; a server whose continent is unknown is "
                  "hidden"));
    m_label->setBuddy(this);
}

void RegionChoice::setRegion(const QString& code)
{
    setCurrentIndex(std::max(0, findData(code)));
}

} // namespace fenmarch
