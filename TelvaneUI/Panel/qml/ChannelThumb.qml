import QtQuick

// The card's picture: the shown video's thumbnail, a newer one every 30 s
// while a live card is on screen (the model moves `source` on), the last
// picture held underneath while the next one loads, one retry at the
// fallback address, and the channel's avatar or initial while there is no
// picture. Fills the frame it is given, cropped.
Item {
    id: thumb
    property string source          // "image://thumbs/…", empty without an address
    property string fallbackSource
    property string cachedSource    // what the process's cache holds for the video
    property bool online: true
    property int phase: 0           // offline, upcoming, live, ended
    property string initial
    property string name
    property string avatar
    property real clearTop: 0       // the band the pills cover at the top
    readonly property var theme: popover.style.palette

    // The load has switched to the fallback.
    property bool usingFallback: false
    readonly property string address: usingFallback && fallbackSource !== "" ? fallbackSource : source
    // Offline there is no load: it starts afresh when the network is back.
    readonly property string wanted: online ? address : ""
    // Two layers take turns: the newest load lies over the picture shown
    // last, which stays in view until the load has a picture. Neither is
    // kept in Qt Quick's own cache; the thumbnail cache serves a rebuilt card.
    property Image loading: first
    readonly property Image held: loading === first ? second : first
    readonly property bool pictured: first.status === Image.Ready || second.status === Image.Ready
                                     || cached.status === Image.Ready

    onSourceChanged: usingFallback = false
    onWantedChanged: load()
    Component.onCompleted: load()
    clip: true

    function load() {
        if (wanted === "") return
        const again = loading.source.toString() === wanted
        if (again && loading.status !== Image.Error) return
        // A picture in hand is kept underneath; a failed or unfinished load is replaced.
        if (loading.status === Image.Ready) loading = held
        if (again) loading.source = ""
        loading.source = wanted
    }
    function fallBack() {
        if (usingFallback || fallbackSource === "" || fallbackSource === source) return
        usingFallback = true
    }

    Rectangle {
        objectName: "placeholder"
        anchors.fill: parent
        visible: !thumb.pictured
        color: thumb.theme.raised
        Column {
            id: tile
            // A frame too short for the stack under the pills (the dense
            // card's) centres it below them and keeps only what fits.
            readonly property real room: thumb.height - thumb.clearTop
            readonly property bool tight: thumb.clearTop > 0 && room < 30 + 2 + 14
            y: tight ? thumb.clearTop + Math.max(0, (room - height) / 2) : (thumb.height - height) / 2
            width: parent.width
            spacing: 2
            Item {
                visible: thumb.avatar !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: height
                height: tile.tight ? Math.max(12, Math.min(36, tile.room - 2)) : 36
                Image {
                    anchors.fill: parent
                    source: thumb.avatar
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                CornerMask { anchors.fill: parent; radius: height / 2; color: thumb.theme.raised }
            }
            Text {
                objectName: "initial"
                visible: thumb.avatar === ""
                anchors.horizontalCenter: parent.horizontalCenter
                text: thumb.initial
                font.pixelSize: tile.tight ? Math.max(12, Math.min(30, tile.room - 2)) : 30
                font.weight: Font.Bold
                color: thumb.phase === 1 ? thumb.theme.accent : thumb.phase === 2 ? thumb.theme.live : thumb.theme.textFaint
            }
            Text {
                visible: !tile.tight
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width - 12)
                horizontalAlignment: Text.AlignHCenter
                text: thumb.name
                font.pixelSize: 9
                font.weight: Font.DemiBold
                color: thumb.theme.textFaint
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    // What the cache holds, until a load has a picture.
    Image {
        id: cached
        anchors.fill: parent
        source: first.status === Image.Ready || second.status === Image.Ready ? "" : thumb.cachedSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
    }
    Image {
        id: first
        objectName: "thumbnail"
        anchors.fill: parent
        z: thumb.loading === first ? 2 : 1
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        onStatusChanged: if (status === Image.Error && thumb.loading === first) thumb.fallBack()
    }
    Image {
        id: second
        objectName: "thumbnail"
        anchors.fill: parent
        z: thumb.loading === second ? 2 : 1
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        onStatusChanged: if (status === Image.Error && thumb.loading === second) thumb.fallBack()
    }
}
