#pragma once

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The tints of the onboarding pages: the light theme (paper) darkens with
// black or its own text colour, every other theme lightens with white.
struct OnboardingLook {
    RGBAColor hairline;        // above the footer
    RGBAColor inactiveDot;     // step dots but the current one
    RGBAColor secondaryFill;   // secondary buttons
    RGBAColor cardFill;        // the alerts and hints cards
    RGBAColor cardHairline;    // between the alerts card's rows
    RGBAColor sketchBar;       // the drawn desktop panel
    RGBAColor searchFill;      // the channels page's search bar
    RGBAColor listFill;        // behind the channel list
    RGBAColor listBorder;      // around it
    RGBAColor untickedCircle;  // a row's empty tick
    RGBAColor initialsDisc;    // behind a row's initials

    static OnboardingLook of(const ThemePalette& palette);
    // Whether the theme draws light (paper) rather than dark.
    static bool isLight(const ThemePalette& palette);
    bool operator==(const OnboardingLook&) const = default;
};

}  // namespace telvane
