import QtQuick
import Telvane.Panel

// One slide of the banner: on a band that runs from the product's colour to
// 70 % of it, the art (or the initials tile), three lines of text in the
// ink that reads on that colour, and the price pill when there is a price.
// A click on the band opens the product; a click on the pill its offer.
Item {
    id: slideView
    // One of PromoBannerModel.slides.
    property var slide: ({})
    property int index: -1
    signal opened(int index)
    signal priceOpened(int index)

    readonly property color ink: slide.ink || "white"
    // The headline and initials are set narrow; Qt has no width axis for
    // the system face, so the desktop's condensed family stands in.
    readonly property string condensed: "DejaVu Sans Condensed"

    Accessible.role: Accessible.Button
    Accessible.name: slide.label || ""
    Accessible.onPressAction: slideView.opened(slideView.index)

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: slideView.slide.start || "#404040" }
            GradientStop { position: 1; color: slideView.slide.end || "#2d2d2d" }
        }
    }

    MouseArea {
        objectName: "promoSlide"
        anchors.fill: parent
        onClicked: slideView.opened(slideView.index)
    }

    // The row: 16 points in from each side, 4 points clear of the bottom.
    Item {
        id: row
        x: 16
        width: parent.width - 32
        height: parent.height - 4

        Item {
            id: art
            width: 64
            height: 64
            anchors.verticalCenter: parent.verticalCenter

            // The initials tile: a faint wash of the ink with the initials in full ink.
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Qt.rgba(slideView.ink.r, slideView.ink.g, slideView.ink.b, 0.16)
            }
            Text {
                anchors.centerIn: parent
                text: slideView.slide.initials || ""
                color: slideView.ink
                font.family: slideView.condensed
                font.pixelSize: 26
                font.weight: Font.ExtraBold
            }
            PromoArtPicture {
                objectName: "promoArt"
                anchors.fill: parent
                radius: 8
                image: slideView.slide.art
                visible: slideView.slide.art !== undefined
            }
        }

        Column {
            id: words
            x: art.width + 12
            // At least 12 + 8 points to the pill (12 more past it) or to the end.
            width: (pill.visible ? pill.x - 12 - 8 - 12 : row.width - 8 - 12) - x
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Text {
                width: parent.width
                rightPadding: 63
                text: slideView.slide.kicker || ""
                color: slideView.ink
                opacity: 0.75
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 1.2
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: slideView.slide.headline || ""
                color: slideView.ink
                font.family: slideView.condensed
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: slideView.slide.sub || ""
                color: slideView.ink
                opacity: 0.8
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }

        // The pill keeps its natural size: the texts give way first.
        Rectangle {
            id: pill
            objectName: "promoPill"
            visible: slideView.slide.hasCta === true
            width: price.implicitWidth + 20
            height: price.implicitHeight + 10
            radius: height / 2
            x: row.width - width
            anchors.verticalCenter: parent.verticalCenter
            color: slideView.slide.pillFill || "white"
            Accessible.role: Accessible.Button
            Accessible.name: price.text
            Accessible.onPressAction: slideView.priceOpened(slideView.index)

            Text {
                id: price
                anchors.centerIn: parent
                text: slideView.slide.cta || ""
                color: slideView.slide.pillText || "black"
                font.pixelSize: 11
                font.bold: true
            }
            MouseArea {
                objectName: "promoPillArea"
                anchors.fill: parent
                onClicked: slideView.priceOpened(slideView.index)
            }
        }
    }
}
