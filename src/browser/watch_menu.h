#pragma once

#include "browser/watch_choices.h"

#include <QMenu>

#include <functional>

namespace fenmarch {

// "Watch Stream": the streams of the selected server or relay that can be watched
// (WatchChoices()), numbered for the keyboard and asked for each time the menu opens;
// picking one watches it.
class WatchMenu final : public QMenu {
    Q_OBJECT
public:
    using Choices = std::function<QList<WatchChoice>()>;
    WatchMenu(Choices choices, QWidget* parent);

signals:
    void chosen(const fenmarch::WatchChoice& choice);

private:
    void fill();

    Choices m_choices;
};

} // namespace fenmarch
