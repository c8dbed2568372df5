import QtQuick

// Controls the quiet layout keeps out of sight until the pointer is over
// the card: they fade in and out over 0.12 s and, while hidden, take no
// clicks, so what lies behind them does.
Row {
    property bool shown: false
    opacity: shown ? 1 : 0
    enabled: shown
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
}
