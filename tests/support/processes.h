#pragma once

namespace fenmarch::testing {

// Waits up to ten seconds until this process has no children left; returns how many of them
// are zombies then. A child still running is no zombie yet, so it is waited for rather than
// counted as collected.
int ZombieChildrenAfterSettling();

} // namespace fenmarch::testing
