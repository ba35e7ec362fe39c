// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/ChatCompletionsClient.h"

#include <nlohmann/json.hpp>

#include "app/captions/LocalEndpoint.h"
#include "app/captions/TextSuggester.h"

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

// Turns one caption request into a single chat-completions POST and the reply back into caption
// lines. respond passes the configured endpoint through localChatEndpoint, builds the body, runs
// the transport it was given and sorts the outcome by kind of failure or HTTP status. A good reply
// holds JSON within JSON: the outer object is unwrapped here down to choices[0].message.content,
// and SlideTextIdeas::fromJson then parses that string again.
std::string contentOf(const std::string& body) {
    // With exceptions switched off, broken JSON comes back as a discarded value, so it ends in the
    // same error as a wrong shape.
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    const auto malformed = [] { return CaptionModelError(TextSuggester::malformedAnswerText()); };
    if (reply.is_discarded() || !reply.is_object()) throw malformed();
    const auto choices = reply.find("choices");
    if (choices == reply.end() || !choices->is_array() || choices->empty() || !choices->front().is_object())
        throw malformed();
    const auto message = choices->front().find("message");
    if (message == choices->front().end() || !message->is_object()) throw malformed();
    const auto content = message->find("content");
    if (content == message->end() || !content->is_string()) throw malformed();
    return content->get<std::string>();
}

} // namespace

ChatCompletionsClient::ChatCompletionsClient(CaptionSettings settings, Transport transport)
    : m_settings(std::move(settings)), m_transport(std::move(transport)) {}

// The schema goes in twice, as text after the prompt and as response_format, so a server that
// ignores response_format still shows it to the model.
std::string ChatCompletionsClient::requestBody(const CaptionRequest& request) const {
    const std::string& schema = SlideTextIdeas::schemaJson();
    Json body = Json::object();
    if (!m_settings.modelName.isEmpty()) body["model"] = m_settings.modelName.toStdString();
    body["messages"] = Json::array(
        {Json::object({{"role", "system"}, {"content", request.instructions.toStdString()}}),
         Json::object({{"role", "user"}, {"content", request.prompt.toStdString() + "\n" + schema}})});
    body["response_format"] = Json::object(
        {{"type", "json_schema"},
         {"json_schema", Json::object({{"name", "SlideTextIdeas"}, {"schema", Json::parse(schema)}})}});
    body["temperature"] = request.temperature;
    return body.dump();
}

SlideTextIdeas ChatCompletionsClient::respond(const CaptionRequest& request, const CancelCheck& cancelled) {
    // Checked again here, whatever the caller checked: this is the last step
    // before the network.
    const auto endpoint = localChatEndpoint(m_settings.endpoint.toStdString());
    if (!endpoint) throw TextSuggester::Failure::unavailable(TextSuggester::facilityMissingText());

    net::TransferRequest transfer;
    transfer.url = endpoint->url;
    transfer.protocols = endpoint->protocol;
    transfer.redirectProtocols.clear();
    transfer.resolve = endpoint->resolve;
    transfer.postBody = requestBody(request);
    transfer.headers = {"Content-Type: application/json", "Accept: application/json"};
    transfer.connectTimeout = kConnectTimeout;
    transfer.totalTimeout = kTotalTimeout;
    transfer.maxReplyBytes = kMaxReplyBytes;

    // Returning false asks the transport to stop; an empty cancelled never does. The reference
    // capture holds because the transport is called and returns within this method.
    const net::TransferProgress progress = [&cancelled](std::uint64_t, std::uint64_t) {
        return !(cancelled && cancelled());
    };
    net::TransferResult result;
    try {
        result = m_transport(transfer, progress);
    } catch (const net::TransferError& error) {
        switch (error.kind()) {
        case net::TransferFailure::cancelled:
            throw RequestCancelled();
        // A reply over kMaxReplyBytes counts as a bad answer, not as a server out of reach, so it
        // shares the text for broken JSON.
        case net::TransferFailure::tooLarge:
            throw CaptionModelError(TextSuggester::malformedAnswerText());
        default:
            throw TextSuggester::Failure::unavailable(TextSuggester::otherText());
        }
    }
    // Catches a cancel that came after the last progress call, so no result or error is reported
    // for an unwanted request.
    if (cancelled && cancelled()) throw RequestCancelled();
    if (result.status == 503) throw TextSuggester::Failure::unavailable(TextSuggester::notReadyText());
    // 503 is already handled, so a 404 lands here with its number in the text. A 204 passes, and
    // its empty body then fails in contentOf.
    if (result.status < 200 || result.status > 299)
        throw CaptionModelError(TextSuggester::modelErrorText(result.status));
    return SlideTextIdeas::fromJson(contentOf(result.body));
}

} // namespace velmora
