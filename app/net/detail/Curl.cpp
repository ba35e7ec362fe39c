// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/net/detail/Curl.h"

#include <mutex>
#include <new>
#include <stdexcept>

namespace velmora::net::curl {

// Starts libcurl once and grows its string lists; a failed start is remembered, so every later
// call throws too.
void ensureStarted() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (result != CURLE_OK)
        throw std::runtime_error(std::string("curl_global_init: ") + curl_easy_strerror(result));
}

void SList::append(const std::string& item) {
    // On failure curl leaves the old list intact, so m_list still owns it for the destructor.
    curl_slist* longer = curl_slist_append(m_list, item.c_str());
    if (!longer) throw std::bad_alloc();
    m_list = longer;
}

} // namespace velmora::net::curl
