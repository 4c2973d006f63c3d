#pragma once

#include <QGroupBox>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace fenmarch {

// The friends in the preferences: a name typed and added with Return or "Add Friend", a
// list whose selected name Delete or "Remove Friend" takes out. Usable by keyboard alone.
class FriendsEditor final : public QGroupBox {
    Q_OBJECT
public:
    explicit FriendsEditor(const QStringList& friends, QWidget* parent = nullptr);

    QStringList friends() const;

private:
    void add();
    void remove();

    QLineEdit* m_name;
    QListWidget* m_list;
    QPushButton* m_remove;
};

} // namespace fenmarch
