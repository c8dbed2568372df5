#pragma once

// The application with its player windows on the real engine, playing from
// a loopback stand-in of the site with the built program's page scripts.

#include <string>
#include <vector>

#include "../Shell/ControllerFixture.h"
#include "LoopbackSite.h"
#include "PlayerEngineRig.h"

namespace telvane::test {

// Builds the fixture's controller, not yet started, with its players on the
// real engine playing from `site`; the followed channel "alpha" is live on
// `videoId` at every tick, so a window on it stays open through the ticks.
inline void makeWithEnginePlayers(telvane::testing::ControllerFixture& fixture, const LoopbackSite& site,
                                  const std::string& videoId) {
    fixture.writeRoster({telvane::testing::channel("alpha")});
    fixture.catalog->script([&fixture, videoId](telvane::testing::ScriptedCatalog::Answers& a) {
        const LiveSnapshot onAir = telvane::testing::live("alpha", videoId, fixture.clock - 600);
        a.discover["alpha"] = std::vector<LiveSnapshot>{onAir};
        a.refresh[videoId] = onAir;
    });
    fixture.make([&](AppController::Environment& e) {
        e.origins = standInOrigins(site.origin());
        e.playerWebViews = nullptr;  // the real engine's
        e.showsWindows = true;       // a page never shown is held back by its engine
    });
    fixture.controller->player.shared().scripts = &programScripts();
}

}  // namespace telvane::test
