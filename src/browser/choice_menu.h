#pragma once

#include <QList>
#include <QMenu>
#include <QString>

#include <functional>

namespace fenmarch {

// A submenu whose entries are asked for each time it opens, the first nine numbered for their
// key ("&1  ..."); picking one runs its action. With none, one disabled entry says why.
class ChoiceMenu final : public QMenu {
    Q_OBJECT
public:
    struct Choice {
        QString text; // shown as it is: a '&' in it marks no key
        std::function<void()> pick;
        bool groupStart = false; // a separator goes before it, unless it comes first
    };
    using Choices = std::function<QList<Choice>()>;

    ChoiceMenu(const QString& title, QString none, Choices choices, QWidget* parent);

private:
    void fill();

    QString m_none;
    Choices m_choices;
};

} // namespace fenmarch
