/*
 * Lets the player edit the friend list in the preferences through a name field, an add button, and
 * a list with a remove button. add() and remove() are reached both from the buttons and from key
 * handlers on the field and the list, and the remove button is enabled only while a row is
 * current. friends() reads the list back from top to bottom.
 */
#include "browser/friends_editor.h"

#include "browser/editor_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace fenmarch {

FriendsEditor::FriendsEditor(const QStringList& friends, QWidget* parent)
    : QGroupBox(QStringLiteral("Fr&iends"), parent), m_name(new QLineEdit(this)),
      m_list(new QListWidget(this)),
      m_remove(ReturnlessButton(QStringLiteral("Remo&ve Friend"), this))
{
    auto* nameLabel = new QLabel(QStringLiteral("Ne&w friend:"), this);
    nameLabel->setBuddy(m_name);
    m_name->setObjectName(QStringLiteral("friendName"));
    m_name->setPlaceholderText(QStringLiteral("as the game shows it"));
    m_name->setAccessibleName(QStringLiteral("New friend"));
    auto* add = ReturnlessButton(QStringLiteral("Add &Friend"), this);
    m_list->setObjectName(QStringLiteral("friends"));
    m_list->setAccessibleName(QStringLiteral("Friends"));
    m_list->addItems(friends);
    // Starting on the first row lets Delete or "Remove Friend" act at once; with no friends there
    // is no current row and the button starts disabled.
    m_list->setCurrentRow(friends.isEmpty() ? -1 : 0);
    m_remove->setEnabled(!friends.isEmpty());

    auto* layout = new QGridLayout(this);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(add, 0, 2);
    layout->addWidget(m_list, 1, 1);
    layout->addWidget(m_remove, 1, 2, Qt::AlignTop);
    // The list's height is capped at six text lines.
    m_list->setMaximumHeight(m_list->fontMetrics().lineSpacing() * 6);

    // The tab order follows the layout: the field, the add button, the list, then the remove
    // button.
    setTabOrder(m_name, add);
    setTabOrder(add, m_list);
    setTabOrder(m_list, m_remove);

    connect(add, &QPushButton::clicked, this, &FriendsEditor::add);
    connect(m_remove, &QPushButton::clicked, this, &FriendsEditor::remove);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_remove->setEnabled(row >= 0); });
    // Return in a name adds it rather than pressing OK; Delete in the list removes a name.
    KeyHandler::install(m_name, KeyHandler::kReturn, [this] {
        // A blank field returns false, so Return goes on to the dialog, for example to press OK.
        if (m_name->text().trimmed().isEmpty())
            return false;
        // this-> is needed because the local button named add hides the member function inside the
        // constructor.
        this->add();
        return true;
    });
    KeyHandler::install(m_list, {Qt::Key_Delete}, [this] {
        remove();
        return true;
    });
}

QStringList FriendsEditor::friends() const
{
    return ListTexts(m_list);
}

// A name already listed, in any letter case, is selected rather than repeated.
void FriendsEditor::add()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    // MatchFixedString compares the whole text without regard to letter case, so "Reed" finds
    // "reed".
    const QList<QListWidgetItem*> known = m_list->findItems(name, Qt::MatchFixedString);
    if (known.isEmpty())
        m_list->addItem(name);
    // A new name is the last item; a known one is selected where it is. Either way,
    // currentRowChanged enables the remove button.
    m_list->setCurrentItem(known.isEmpty() ? m_list->item(m_list->count() - 1) : known[0]);
    m_name->clear();
}

void FriendsEditor::remove()
{
    RemoveCurrentItem(m_list);
    // RemoveCurrentItem leaves the next row current; once the last row is gone, currentRow() is -1
    // and the button is disabled.
    m_remove->setEnabled(m_list->currentRow() >= 0);
}

} // namespace fenmarch
