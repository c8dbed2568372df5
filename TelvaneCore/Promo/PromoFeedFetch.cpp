/*
 * Fetches the feed over HTTPS and returns its body as one string. Without a session it builds one
 * for this call. The request may only redirect to the feed's own host and port. The answer must
 * then pass the status and size checks, and its whole body goes once through
 * PromoFeed::cappedBody. Each refusal becomes a failure whose message starts with "promo feed:".
 */
#include "TelvaneCore/Promo/PromoFeedFetch.h"

#include "TelvaneCore/Promo/PromoFeed.h"

namespace telvane::PromoFeedFetch {

Result<std::string> fetch(const std::string& url, std::shared_ptr<URLSession> session, std::stop_token stop) {
    if (!session) {
        URLSession::Configuration configuration;
        configuration.requestTimeout = requestTimeout;
        configuration.resourceTimeout = resourceTimeout;
        session = std::make_shared<URLSession>(configuration);
    }
    URLRequest request;
    request.url = url;
    request.timeoutSeconds = requestTimeout;
    // The feed's own host and port only: a redirect elsewhere is the answer, so not a 200.
    const std::optional<URLTarget> own = URLTarget::of(url);
    // When the feed address does not parse, `own` is empty and every redirect is refused.
    const RedirectRule ownHost = RedirectRule::onlyTo(
        [own](const URLTarget& to) { return own && to.host == own->host && to.port == own->port; });
    auto response = session->load(request, stop, bodyCap, ownHost);
    if (!response) return failure(describe(response.error()));
    if (response->statusCode != 200) return failure("promo feed: bad server response");
    if (response->declaredOverLimit || response->receivedOverLimit) return failure("promo feed: response too large");
    // The chunk source hands over the loaded body on the first call and an empty text on the next,
    // which cappedBody takes as the end; without the flag it would keep returning the body.
    bool delivered = false;
    auto body = PromoFeed::cappedBody(
        [&]() -> std::expected<std::string, PromoFeed::BodyError> {
            if (delivered) return std::string();
            delivered = true;
            return std::move(response->body);
        },
        response->declaredLength.value_or(-1), bodyCap);
    if (!body) return failure("promo feed: " + body.error().description);
    return std::move(*body);
}

}  // namespace telvane::PromoFeedFetch
