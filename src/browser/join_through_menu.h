#pragma once

#include "browser/route_choices.h"

#include <QMenu>

#include <functional>

namespace fenmarch {

// "Join Through": the routes to the selected server the player may pick (JoinThroughChoices()),
// numbered for the keyboard and asked for each time the menu opens; picking one joins the
// server through it.
class JoinThroughMenu final : public QMenu {
    Q_OBJECT
public:
    using Choices = std::function<QList<RouteChoice>()>;
    JoinThroughMenu(Choices choices, QWidget* parent);

signals:
    void chosen(const fenmarch::ProxyRoute& route);

private:
    void fill();

    Choices m_choices;
};

} // namespace fenmarch
