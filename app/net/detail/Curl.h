// SPDX-License-Identifier: GPL-3.0-or-later
// libcurl's handles with their owners spelled in the type. Private to app/net.
#pragma once

#include <memory>
#include <string>

#include <curl/curl.h>

namespace velmora::net::curl {

// curl_global_init, once per process and before any handle.
void ensureStarted();

struct EasyFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyFree>;

struct UrlFree {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using Url = std::unique_ptr<CURLU, UrlFree>;

struct StringFree {
    void operator()(char* text) const { curl_free(text); }
};
using String = std::unique_ptr<char, StringFree>;

// A header or resolve list, freed as a whole.
class SList {
  public:
    SList() = default;
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
    ~SList() { curl_slist_free_all(m_list); }
    void append(const std::string& item);
    curl_slist* get() const { return m_list; }

  private:
    curl_slist* m_list = nullptr;
};

// Sets options on one handle and keeps the first failure, so a run of settings is
// checked once.
class Options {
  public:
    explicit Options(CURL* handle) : m_handle(handle) {}
    template <class T> void operator()(CURLoption option, T value) {
        const CURLcode code = curl_easy_setopt(m_handle, option, value);
        if (code != CURLE_OK && m_firstError == CURLE_OK) m_firstError = code;
    }
    bool failed() const { return m_firstError != CURLE_OK; }
    int firstError() const { return m_firstError; }

  private:
    CURL* m_handle;
    CURLcode m_firstError = CURLE_OK;
};

} // namespace velmora::net::curl
