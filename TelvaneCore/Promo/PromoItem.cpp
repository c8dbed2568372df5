/*
 * Reads and writes one PromoItem in the cache file's form. fromJSON reads every field through
 * JsonFields, then rejects a record whose url, or whose image when present, does not parse. toJSON
 * writes the same eight keys back.
 */
#include "TelvaneCore/Promo/PromoItem.h"

#include "TelvaneCore/Support/URL.h"

namespace telvane {

Decoded<PromoItem> PromoItem::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    PromoItem item;
    item.id = f.required<std::string>("id");
    item.name = f.required<std::string>("name");
    item.kicker = f.required<std::string>("kicker");
    item.line = f.required<std::string>("line");
    item.price = f.required<std::string>("price");
    item.url = f.required<std::string>("url");
    item.image = f.optional<std::string>("image");
    item.color = f.required<std::string>("color");
    // Checked once, after every field has been read; the reader's own failure is returned when any
    // read did not succeed.
    if (!f) return f.failure();
    // Only parsing is checked here, not the scheme or the host.
    if (!ParsedURL::parse(item.url)) return decodeFailure("url: not a URL");
    if (item.image && !ParsedURL::parse(*item.image)) return decodeFailure("image: not a URL");
    return item;
}

Json PromoItem::toJSON(DateForm form) const {
    return JsonObjectWriter(form)
        .set("id", id)
        .set("name", name)
        .set("kicker", kicker)
        .set("line", line)
        .set("price", price)
        .set("url", url)
        .set("image", image)
        .set("color", color)
        .take();
}

}  // namespace telvane
