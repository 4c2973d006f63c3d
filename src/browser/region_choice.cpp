/*
 * Fills a combo box with Any plus one item per continent, each carrying its code as item data, and
 * makes a label that names the combo as its buddy.
 */
#include "browser/region_choice.h"

#include "browser/country_cell.h"
#include "servers/continents.h"

#include <QLabel>

namespace fenmarch {

RegionChoice::RegionChoice(QWidget* parent)
    : QComboBox(parent), m_label(new QLabel(tr("Regio&n:"), parent))
{
    addItem(tr("Any"), QString());
    for (const Continent& continent : kContinents)
        addItem(RegionName(QLatin1String(continent.code)), QLatin1String(continent.code));
    setObjectName(QStringLiteral("region"));
    setAccessibleName(tr("Region"));
    setToolTip(tr("Only servers on this continent; a server whose continent is unknown is "
                  "hidden"));
    m_label->setBuddy(this);
}

void RegionChoice::setRegion(const QString& code)
{
    // findData gives -1 for an unknown code, which max turns into 0, the Any item.
    setCurrentIndex(std::max(0, findData(code)));
}

} // namespace fenmarch
