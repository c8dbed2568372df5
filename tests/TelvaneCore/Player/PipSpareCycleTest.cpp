/*
 * Drives PipSpareCycle, the keeper of a spare web view, through scripted scenarios on a
 * FakeScheduler clock. A counting host stands in for the views, and memory pressure comes from a
 * temp file written in the Linux pressure-stall format. After each step, play renders the cycle's
 * flags, the host's counters, the time of the last pressure drop and the counts of two log lines
 * into one string. It compares that string with the step's expected text, so any change in timing
 * or counts shows as a mismatch at a numbered step. builtOnIntent supplies the common opening of
 * start, warm-up and a build 4 s later.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipSpareCycle.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::FakeScheduler;

namespace {

// Counts each callback instead of making views. Setting makesViews to false makes buildSpare
// report failure without counting a build.
struct CountingSpareHost : PipSpareHost {
    bool makesViews = true;
    int prepared = 0;
    int built = 0;
    int warmed = 0;
    int released = 0;
    // The cycle reads the result to decide whether it now holds a spare; on false, the scenarios
    // show nothing held and nothing pending.
    bool buildSpare() override {
        if (!makesViews) return false;
        ++built;
        return true;
    }
    void prepareSpare() override { ++prepared; }
    void warmSpare() override { ++warmed; }
    void releaseSpare() override { ++released; }
};

// The spare's keeper on a clock the test moves, reading memory pressure from
// a file the test writes as the kernel would.
struct SpareRig {
    test::TempDir dir;
    // The cycle depends on declaration order. dir exists before pressure is formed from it, and
    // clock, host and pressure are all built before cycle, which takes them in its constructor.
    // Moving cycle above them would hand it members that are not yet built.
    std::filesystem::path pressure = dir / "memory";
    // Running total of "some" stall time in microseconds, as the kernel's total field counts it.
    // It only grows, so a later reading sees a rise after squeeze.
    std::uint64_t someStall = 0;
    FakeScheduler clock;
    // Subtracted in books so a drop time prints as seconds into the scenario rather than as an
    // absolute clock value.
    Date started = clock.now();
    CountingSpareHost host;
    PipSpareCycle cycle{clock, host, pressure};
    // Sum of take results; the scenarios show it rises by one only when a spare is handed over.
    int taken = 0;

    // Writing the file before any reading means the first reading finds a zero total and counts no
    // pressure.
    SpareRig() { writeStall(); }
    // The "full" line stays at zero and only the "some" total moves, so pressure here is always
    // partial stalling.
    void writeStall() const {
        std::ofstream(pressure) << "some avg10=0.00 avg60=0.00 avg300=0.00 total=" << someStall
                                << "\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
    }
    // Tasks wait on memory for half of the next reading's span.
    void squeeze() {
        // 5'000'000 microseconds is 5 s of stall, against the 10 s between readings.
        someStall += 5'000'000;
        writeStall();
    }
    // The whole state as one line, so an expected string pins every counter at once and a mismatch
    // shows all of them side by side.
    std::string books(const LogCapture& log) const {
        std::string dropped = "-";
        // {:g} prints 10.0 as "10". The "-" stays when no pressure drop has been recorded.
        if (const auto at = cycle.droppedForPressureAt()) dropped = fmt::format("{:g}", *at - started);
        int pressureLines = 0;
        int unusedLines = 0;
        for (const auto& line : log.messages("player")) {
            // Adding the comparison result counts exact matches only, so other player-channel
            // lines and reworded messages add nothing.
            pressureLines += line == "open: spare web view dropped under memory pressure";
            unusedLines += line == "open: spare web view dropped unused after 180 s";
        }
        // The flags are cast to int so they print as 0 or 1, like the counters.
        return fmt::format(
            "spare={} pending={} idle={} prepared={} built={} warmed={} released={} taken={} dropped@{} logged={} "
            "unused={}",
            int(cycle.hasSpare()), int(cycle.buildPending()), int(cycle.idleDropPending()), host.prepared, host.built,
            host.warmed, host.released, taken, dropped, pressureLines, unusedLines);
    }
};

// Each op maps to exactly one call in play. hold and release stand for the panel showing and
// hiding, and failBuilds changes only the host.
enum class Op { start, warmUp, offer, take, advance, squeeze, drop, failBuilds, hold, release };

struct Step {
    Op op;
    // Fractions matter: scenarios step 3.9 then 0.1 s to check that a deadline fires at, and not
    // before, its time.
    double seconds = 0;  // for `advance`
    // The books string expected after this step has run.
    const char* expected = nullptr;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

// Each scenario gets its own log capture and rig, so counters, clock and pressure file start fresh
// and no scenario sees another's state.
void play(const Scenario& scenario) {
    SCOPED_TRACE(scenario.name);
    LogCapture log;
    SpareRig rig;
    int index = 0;
    for (const Step& step : scenario.steps) {
        switch (step.op) {
            case Op::start: rig.cycle.start(); break;
            case Op::warmUp: rig.cycle.warmUp(); break;
            case Op::offer: rig.cycle.offerToPlay(); break;
            // take yields 1 when it hands over a spare and 0 otherwise, so a second take in a row
            // leaves taken unchanged.
            case Op::take: rig.taken += rig.cycle.take(); break;
            case Op::advance: rig.clock.advance(step.seconds); break;
            case Op::squeeze: rig.squeeze(); break;
            case Op::drop: rig.cycle.drop(); break;
            // The flag is read at each buildSpare call, so only builds that run after this step
            // fail.
            case Op::failBuilds: rig.host.makesViews = false; break;
            case Op::hold: rig.cycle.holdBuilds(true); break;
            case Op::release: rig.cycle.holdBuilds(false); break;
        }
        // The index counts from 0 over the scenario's steps, including those added by
        // builtOnIntent.
        EXPECT_EQ(rig.books(log), step.expected) << "after step " << index;
        ++index;
    }
}

// The start, the panel's showing, and the spare built 4 s later; then `then`.
std::vector<Step> builtOnIntent(std::vector<Step> then) {
    // Start and warm-up at 0 s leave a build pending, and the build runs at 4 s and starts the
    // idle timer. prepared is still 0 because readying comes at 6 s.
    std::vector<Step> steps = {
        {Op::start, 0,
         "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
        {Op::warmUp, 0,
         "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
        {Op::advance, 4,
         "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
    };
    // The appended steps run from 4 s on, with a spare held, idle timer running and nothing
    // pending.
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

}  // namespace

// Timings shown by the scenarios. start readies the engine once at 6 s, and a repeated start does
// not add a second readying. Each warm-up with nothing held or pending schedules one build 4 s
// later. A take hands over the spare and schedules the next build. An unused spare goes 180 s
// after its build or after the last warm-up or offer that found it held. A pressure reading drops
// any spare or pending build and refuses builds for 300 s. A build due while held waits for the
// release and runs 1 s after it.
TEST(PipSpareCycle, BuildsOnIntentTakesWarmsAndDrops) {
    // The kernel file is read every 10 s from the start; a squeeze shows at the next reading.
    const std::vector<Scenario> scenarios = {
        {"a warm-up before the start-up wiring does nothing",
         {{Op::warmUp, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 30,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"the start readies the engine 6 s later and builds nothing by itself; a second start changes nothing",
         {{Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 5.9,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 0.1,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 3600,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"intent (the panel shows, a toast offers to play) builds the spare 4 s later; later intent warms it",
         {{Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 3.9,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 0.1,
           "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=1 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=2 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"a spare nobody takes goes after 180 s; intent meanwhile keeps it 180 s more; the next intent builds again",
         builtOnIntent(
             {{Op::advance, 179,
               "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
              {Op::warmUp, 0,
               "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=1 released=0 taken=0 dropped@- logged=0 unused=0"},
              {Op::advance, 179,
               "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=1 released=0 taken=0 dropped@- logged=0 unused=0"},
              {Op::advance, 1,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 unused=1"},
              {Op::advance, 600,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 unused=1"},
              {Op::warmUp, 0,
               "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 unused=1"},
              {Op::advance, 4,
               "spare=1 pending=0 idle=1 prepared=1 built=2 warmed=1 released=1 taken=0 dropped@- logged=0 "
               "unused=1"}})},
        {"a toast's offer to play builds nothing; a spare held it warms and keeps 180 s more",
         {{Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::offer, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 600,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::offer, 0,
           "spare=0 pending=1 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 4,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 179,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::offer, 0,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=1 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 179,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=1 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 1,
           "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 unused=1"},
          {Op::offer, 0,
           "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 unused=1"},
          {Op::advance, 600,
           "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=1 released=1 taken=0 dropped@- logged=0 "
           "unused=1"}}},
        {"a take hands the spare over and the next comes 4 s later; intent meanwhile adds no build",
         builtOnIntent(
             {{Op::take, 0,
               "spare=0 pending=1 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::take, 0,
               "spare=0 pending=1 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::warmUp, 0,
               "spare=0 pending=1 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::advance, 3.9,
               "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::advance, 0.1,
               "spare=1 pending=0 idle=1 prepared=1 built=2 warmed=0 released=0 taken=1 dropped@- logged=0 "
               "unused=0"}})},
        {"memory pressure drops the spare and refuses every build for 300 s",
         builtOnIntent(
             {{Op::squeeze, 0,
               "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
              {Op::advance, 6,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::warmUp, 0,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::take, 0,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::advance, 299,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::warmUp, 0,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::advance, 1,
               "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::warmUp, 0,
               "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=0 released=1 taken=0 dropped@10 logged=1 unused=0"},
              {Op::advance, 4,
               "spare=1 pending=0 idle=1 prepared=1 built=2 warmed=0 released=1 taken=0 dropped@10 logged=1 "
               "unused=0"}})},
        {"pressure cancels a pending build",
         {{Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 7,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::take, 0,
           "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
          {Op::squeeze, 0,
           "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
          {Op::advance, 2,
           "spare=0 pending=1 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
          {Op::advance, 1,
           "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@10 logged=1 unused=0"},
          {Op::advance, 60,
           "spare=0 pending=0 idle=0 prepared=1 built=1 warmed=0 released=0 taken=1 dropped@10 logged=1 unused=0"}}},
        {"pressure with nothing held or pending only records its time; the next records again",
         {{Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::squeeze, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 10,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@10 logged=0 unused=0"},
          {Op::squeeze, 0,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@10 logged=0 unused=0"},
          {Op::advance, 10,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@20 logged=0 unused=0"},
          {Op::advance, 310,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@20 logged=0 unused=0"}}},
        {"the drop at quit releases the spare, readies nothing, and no later build brings one back",
         builtOnIntent(
             {{Op::take, 0,
               "spare=0 pending=1 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::drop, 0,
               "spare=0 pending=0 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 unused=0"},
              {Op::advance, 600,
               "spare=0 pending=0 idle=0 prepared=0 built=1 warmed=0 released=0 taken=1 dropped@- logged=0 "
               "unused=0"}})},
        {"a build that gets no view leaves nothing; the next intent tries again",
         {{Op::failBuilds, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::start, 0,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 4,
           "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0,
           "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"a build that comes due while the panel shows waits until it hides, then runs 1 s later",
         {{Op::start, 0, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::hold, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 4, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 60,
           "spare=0 pending=0 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::release, 0,
           "spare=0 pending=1 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 0.9,
           "spare=0 pending=1 idle=0 prepared=1 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 0.1,
           "spare=1 pending=0 idle=1 prepared=1 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"a panel that hides before the build comes due leaves the build on time",
         {{Op::start, 0, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::hold, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 2, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::release, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 2,
           "spare=1 pending=0 idle=1 prepared=0 built=1 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
        {"the drop at quit forgets a build held for the panel",
         {{Op::start, 0, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::warmUp, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::hold, 0, "spare=0 pending=1 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 4, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::drop, 0, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::release, 0, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"},
          {Op::advance, 600, "spare=0 pending=0 idle=0 prepared=0 built=0 warmed=0 released=0 taken=0 dropped@- logged=0 unused=0"}}},
    };
    // Worked traces. In the idle case the build runs at 4 s and a warm-up at 183 s refreshes the
    // timer, so the drop falls at 363 s, not 184 s. In the pressure case the squeeze at 4 s is
    // seen at the 10 s reading, so builds stay refused until 310 s: a warm-up at 309 s does
    // nothing, while one at 310 s schedules a build.
    for (const auto& scenario : scenarios) play(scenario);
}

// With no pressure file, the cycle does not watch pressure and schedules no readings. By 60 s the
// 6 s readying and the 4 s build have both run, so the only task left on the clock is the idle
// drop, due 180 s after the build.
TEST(PipSpareCycle, WithoutTheKernelsPressureTheSpareIsNeverGivenUp) {
    FakeScheduler clock;
    CountingSpareHost host;
    PipSpareCycle cycle(clock, host, test::fixture("pressure/absent.txt"));
    cycle.start();
    cycle.warmUp();
    EXPECT_FALSE(cycle.watchesPressure());
    clock.advance(60);
    EXPECT_TRUE(cycle.hasSpare());
    EXPECT_EQ(host.released, 0);
    EXPECT_EQ(clock.pending(), 1U) << "nothing reads a file that is not there; only the idle drop waits";
}
