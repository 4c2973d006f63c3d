#pragma once

namespace fenmarch::testing {

// Zombie processes whose parent is this process.
int ZombieChildren();

// Waits up to two seconds for this process's ended children to be collected; returns how
// many zombies are left.
int ZombieChildrenAfterSettling();

} // namespace fenmarch::testing
