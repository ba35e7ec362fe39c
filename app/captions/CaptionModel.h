// SPDX-License-Identifier: GPL-3.0-or-later
// The language model behind caption suggestions, as the suggester needs it: one
// structured answer (SlideTextIdeas) to one prompt under fixed instructions.
#pragma once

#include <functional>
#include <stdexcept>

#include <QString>

#include "app/captions/SlideTextIdeas.h"

namespace velmora {

struct CaptionRequest {
    QString instructions; // the system message
    QString prompt;       // the slide's facts; the answer's schema is added by the model
    double temperature = 0.8;
};

// A model's own failure; its description is Vietnamese and shown as it is.
class CaptionModelError : public std::runtime_error {
  public:
    explicit CaptionModelError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& errorDescription() const { return m_description; }

  private:
    QString m_description;
};

// The request was cancelled; whoever cancelled it has set the state it wants.
class RequestCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "cancelled"; }
};

// True once the request is no longer wanted; polled from the request's thread.
using CancelCheck = std::function<bool()>;

class CaptionModel {
  public:
    virtual ~CaptionModel() = default;
    // Blocking, on the request's own thread (never the main thread). Throws
    // TextSuggester::Failure when the model is unavailable, CaptionModelError for
    // a failed or malformed answer, RequestCancelled once cancelled() is true.
    virtual SlideTextIdeas respond(const CaptionRequest& request, const CancelCheck& cancelled) = 0;
};

} // namespace velmora
