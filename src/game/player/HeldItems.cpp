#include "game/player/HeldItems.h"

#include <algorithm>

#include "engine/core/Statics.h"

std::vector<HeldItems::Holder*> HeldItems::m_listHolder;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(HeldItems::m_listHolder);
}  // namespace

void HeldItems::Add(Holder* holder) {
    if (holder && std::find(m_listHolder.begin(), m_listHolder.end(), holder) == m_listHolder.end())
        m_listHolder.push_back(holder);
}

void HeldItems::Remove(Holder* holder) {
    m_listHolder.erase(std::remove(m_listHolder.begin(), m_listHolder.end(), holder), m_listHolder.end());
}

HeldItems::PutBackScope::PutBackScope() {
    for (Holder* h : m_listHolder) {
        h->PutBack();
        m_done.push_back(h);
    }
}

HeldItems::PutBackScope::~PutBackScope() {
    // Last put back, first taken out, so each takes out what it put in.
    for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) (*it)->TakeOut();
}
