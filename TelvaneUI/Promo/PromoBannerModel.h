#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QObject>
#include <QVariantList>

#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Promo/PromoRotator.h"
#include "TelvaneCore/Promo/PromoSlide.h"
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane {

class PromoArtLoader;

// The rotating banner's state for its QML view: the slides as the view
// draws them, the shown one, the way the last change travelled and how long
// it takes, the page dots, and whether the pointer rests on it. It advances
// by itself every 6 s (12 s when the desktop asks for reduced motion) while
// `active` and the pointer is elsewhere; every move the viewer makes starts
// the wait afresh. Timing goes through a scheduler, so tests move the clock.
class PromoBannerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList slides READ slides NOTIFY slidesChanged)
    Q_PROPERTY(int count READ count NOTIFY slidesChanged)
    Q_PROPERTY(int shown READ shown NOTIFY moved)
    Q_PROPERTY(bool forward READ forward NOTIFY moved)
    Q_PROPERTY(double pushSeconds READ pushSeconds NOTIFY moved)
    Q_PROPERTY(int dots READ dots NOTIFY moved)
    Q_PROPERTY(int litDot READ litDot NOTIFY moved)
    Q_PROPERTY(QColor ink READ ink NOTIFY moved)
    Q_PROPERTY(bool hovering READ hovering NOTIFY hoveringChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY themeChanged)
    Q_PROPERTY(QColor stripStart READ stripStart CONSTANT)
    Q_PROPERTY(QColor stripEnd READ stripEnd CONSTANT)
    Q_PROPERTY(QColor stripInk READ stripInk CONSTANT)

public:
    // The dots' pitch and the padding before the first one, in points.
    static constexpr double dotPitch = 9;
    static constexpr double dotsLead = 4;

    explicit PromoBannerModel(PipScheduler& scheduler, QObject* parent = nullptr);

    // What the area passes in: the slides (never empty while shown), whether
    // the panel is on screen, the theme, and where art comes from.
    void setSlides(std::vector<PromoSlide> slides);
    void setActive(bool active);
    void setTheme(ColorTheme theme);
    void setArt(std::shared_ptr<PromoArtLoader> art);
    // The banner left the panel: the next one starts afresh at the first slide.
    void reset();

    // Whether the pointer is over the banner now; the advance asks before it moves.
    std::function<bool()> pointerOver = [] { return false; };
    // Read before every wait and every change of slide.
    std::function<bool()> reduceMotion = [] { return false; };
    std::function<void(const PromoTarget&)> onTarget;
    std::function<void()> onCollapse;

    QVariantList slides() const { return slideMaps_; }
    int count() const { return static_cast<int>(slides_.size()); }
    int shown() const { return rotator_.shown(count()); }
    bool forward() const { return rotator_.direction == PromoDirection::forward; }
    double pushSeconds() const { return push_; }
    int dots() const;
    int litDot() const;
    QColor ink() const;
    bool hovering() const { return rotator_.hovering; }
    QColor hairline() const;
    // The collapsed strip's fixed colours.
    static QColor stripStart();
    static QColor stripEnd();
    static QColor stripInk();
    const PromoRotator& rotator() const { return rotator_; }
    const std::vector<PromoSlide>& slideList() const { return slides_; }

    // The viewer's moves: the controls, the accessibility actions, a tap on
    // the dots row at `x` points from its leading edge, a step from the keys
    // or a swipe.
    Q_INVOKABLE void next() { step(1); }
    Q_INVOKABLE void previous() { step(-1); }
    Q_INVOKABLE void tapDots(double x);
    Q_INVOKABLE void step(int by);
    Q_INVOKABLE void setHovered(bool hovered);
    // A click on slide `index`'s band or on its price pill.
    Q_INVOKABLE void open(int index);
    Q_INVOKABLE void openPrice(int index);
    Q_INVOKABLE void collapse();

signals:
    void slidesChanged();
    void moved();
    void hoveringChanged();
    void themeChanged();

private:
    void rebuildSlides();
    void warmArt();
    void restart();
    void fire();
    void changed(const PromoRotator& before);
    double interval() const;

    PipScheduler& scheduler_;
    PipWorkItem advance_;
    PromoRotator rotator_;
    std::vector<PromoSlide> slides_;
    QVariantList slideMaps_;
    bool active_ = false;
    ColorTheme theme_ = ColorTheme::ember;
    double push_ = 0;
    std::shared_ptr<PromoArtLoader> art_;
    QMetaObject::Connection artStored_;
};

}  // namespace telvane
