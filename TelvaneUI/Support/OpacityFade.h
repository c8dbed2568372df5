#pragma once

#include <QPointer>
#include <QVariantAnimation>

class QGraphicsOpacityEffect;

namespace telvane {

// A fade of an opacity effect, from its opacity when made (or the start value
// given) to the end value. The effect ignores a change it takes for none, within
// a part in 10^12, so a fade whose step before the last came that close to fully
// shown stopped just short of it for good; a step that close lands on the end.
class OpacityFade final : public QVariantAnimation {
public:
    OpacityFade(QGraphicsOpacityEffect* effect, QObject* parent);

private:
    void updateCurrentValue(const QVariant& value) override;

    QPointer<QGraphicsOpacityEffect> effect_;
};

}  // namespace telvane
