/*
 * Turns a card's quiet or tidy look into a QVariantMap for QML, built on demand for the two look
 * roles that data() passes on to lookData(). Both looks are computed from the card state, the
 * panel mode, the groups and a palette resolved from the colour theme setting, the dark flag and
 * the system's darkness. The quiet look is one flat map of status, title and counter fields. The
 * tidy look is one nested map for each of its three pills, plus the caughtUp flag.
 */
#include <QVariantMap>

#include "TelvaneCore/Tray/QuietCardLook.h"
#include "TelvaneCore/Tray/TidyCardLook.h"
#include "TelvaneCore/Tray/TrayStyleKey.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/CardListModel.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

QString markName(TidyPillLook::Mark mark) {
    // Mark::none, and any value the switch does not name, give "none".
    switch (mark) {
        case TidyPillLook::Mark::dot: return QStringLiteral("dot");
        case TidyPillLook::Mark::play: return QStringLiteral("play");
        case TidyPillLook::Mark::none: break;
    }
    return QStringLiteral("none");
}

// An absent pill is an empty map: QML tests `text` before drawing it.
QVariantMap tidyPillMap(const std::optional<TidyPillLook>& pill) {
    if (!pill) return {};
    // Colours go to QML as QColor through qcolor and strings as QString, so QML binds to them
    // directly.
    return {{"text", toQString(pill->text)}, {"mark", markName(pill->mark)}, {"glows", pill->glows},
            {"ink", qcolor(pill->ink)},      {"bed", qcolor(pill->bed)},     {"tooltip", toQString(pill->tooltip)}};
}

}  // namespace

// Any other role gives an empty QVariant, which is what data() returns for unknown roles through
// this fallback.
QVariant CardListModel::lookData(const ChannelCardState& s, int role) const {
    if (role != QuietLookRole && role != TidyLookRole) return {};
    // The panel's palette, as the panel's style is recoloured by it.
    const AppSettings& settings = model_.settings();
    const ThemePalette& palette =
        ThemePalette::palette(ColorThemes::resolved(settings.colorTheme, settings.darkTheme, model_.systemIsDark()));
    if (role == QuietLookRole) {
        const QuietCardLook look(s, context_.mode, model_.groups(), palette);
        return QVariantMap{
            {"statusWord", toQString(look.status.word)}, {"statusInk", qcolor(look.status.ink)},
            {"statusLive", look.status.isLive},          {"statusHeavy", look.status.heavy},
            {"statusHelp", toQString(look.status.help)}, {"unconfirmed", look.unconfirmed},
            {"titleInk", qcolor(look.titleInk)},         {"countLine", toQString(look.countLine.value_or(""))},
            {"countLineInk", qcolor(look.countLineInk)}, {"showsCounter", look.showsCounter},
            {"counter", toQString(look.counter)},        {"caughtUp", look.caughtUp}};
    }
    // The tidy look also takes the panel's tray style key, built from the tray layout setting and
    // the same palette.
    const TidyCardLook look(s, context_.mode, model_.groups(), TrayStyleKey::panel(settings.trayLayout, palette),
                            palette);
    return QVariantMap{{"status", tidyPillMap(look.status)},
                       {"shorts", tidyPillMap(look.shorts)},
                       {"count", tidyPillMap(look.count)},
                       {"caughtUp", look.caughtUp}};
}

}  // namespace telvane
