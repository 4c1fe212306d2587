#include "platform/CpuPlacement.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

cpu_set_t Allowed() {
    cpu_set_t set;
    EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

int AllowedCount() {
    const cpu_set_t set = Allowed();
    return CPU_COUNT(&set);
}

// Runs check on a thread of its own, so that the test's thread keeps its placement.
template <typename Check>
void OnOwnThread(Check check) {
    std::thread(check).join();
}

TEST(CpuPlacementTest, LeavesTheCpuAndKeepsEveryCpuItWasAllowed) {
    if (AllowedCount() < 2) {
        GTEST_SKIP() << "one CPU allowed";
    }
    OnOwnThread([] {
        const cpu_set_t before = Allowed();
        // Once moved, a loaded machine may move the thread back before it looks: it
        // looks up to three times.
        int cpu = -1;
        bool moved = false;
        for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
            cpu = platform::CurrentCpu();
            ASSERT_GE(cpu, 0);
            platform::MoveOffCpu(::pthread_self(), cpu);
            moved = platform::CurrentCpu() != cpu;
        }
        EXPECT_TRUE(moved);
        const cpu_set_t after = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&before, &after));
        // On another CPU already: nothing to do.
        platform::MoveOffCpu(::pthread_self(), cpu);
        const cpu_set_t again = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&before, &again));
    });
}

TEST(CpuPlacementTest, StaysOnTheOnlyCpuItMayRunOn) {
    OnOwnThread([] {
        const int cpu = platform::CurrentCpu();
        ASSERT_GE(cpu, 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        platform::MoveOffCpu(::pthread_self(), cpu);
        EXPECT_EQ(platform::CurrentCpu(), cpu);
        const cpu_set_t after = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&one, &after));
    });
}

// Where the new thread runs once moved is the scheduler's to change at any time (a loaded
// machine moves it back), so only what stays is checked: its work runs, and it may run on
// every CPU its maker may.
TEST(CpuPlacementTest, AThreadStartedApartRunsItsWorkWithItsMakersCpus) {
    OnOwnThread([] {
        bool ran = false;
        cpu_set_t workerAllowed;
        platform::StartThreadApart([&] {
            ran = true;
            workerAllowed = Allowed();
        }).join();
        EXPECT_TRUE(ran);
        const cpu_set_t makerAllowed = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&workerAllowed, &makerAllowed));
    });
}

} // namespace
