// SPDX-License-Identifier: GPL-3.0-or-later
// The caption model as a server the user runs on this machine, spoken to through
// the OpenAI-compatible chat-completions API with a JSON schema for the answer.
// Only loopback addresses are contacted: no proxy, no redirect, the reply capped.
#pragma once

#include <chrono>
#include <functional>

#include "app/captions/CaptionModel.h"
#include "app/captions/CaptionSettings.h"
#include "app/net/HttpTransfer.h"

namespace velmora {

class ChatCompletionsClient final : public CaptionModel {
  public:
    using Transport =
        std::function<net::TransferResult(const net::TransferRequest&, const net::TransferProgress&)>;

    static constexpr std::size_t kMaxReplyBytes = std::size_t{1} << 20;
    // A model on the CPU can take minutes for four lines; nothing arrives before
    // the whole answer, so there is no low-speed limit.
    static constexpr std::chrono::minutes kTotalTimeout{5};
    static constexpr std::chrono::seconds kConnectTimeout{5};

    // The settings are a copy: a request never reads them again.
    explicit ChatCompletionsClient(CaptionSettings settings, Transport transport = &net::transfer);

    // Throws TextSuggester::Failure: facility missing (the endpoint is not on this
    // machine: nothing is sent), not ready (503), other (no server, time-out);
    // CaptionModelError for another status or a malformed or oversized answer;
    // RequestCancelled.
    SlideTextIdeas respond(const CaptionRequest& request, const CancelCheck& cancelled) override;

    // The JSON body of one request.
    std::string requestBody(const CaptionRequest& request) const;

  private:
    CaptionSettings m_settings;
    Transport m_transport;
};

} // namespace velmora
