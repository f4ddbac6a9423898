/*
 * Builds the text keys that pair a remote call with its receiver, and packs and unpacks one
 * object's state fields. Each field carries its own type, so the reader can tell a mismatch.
 * Writer and reader both stop at the first failure: later fields are ignored until the writer is
 * cleared, and for the rest of that reader's life.
 */
#include "engine/net/NetObject.h"

#include "engine/net/RoomClient.h"
#include "engine/net/Wire.h"

namespace engine::net {

namespace {
// These letters must equal the ArgType codes: Bind builds its keys from those, so a differing
// letter would leave a receiver unfound.
char CodeOf(ValueType t) {
    switch (t) {
        case ValueType::Bool: return 'b';
        case ValueType::Int: return 'i';
        case ValueType::Float: return 'f';
        case ValueType::Double: return 'd';
        case ValueType::String: return 's';
        case ValueType::Vector2: return '2';
        case ValueType::Vector3: return '3';
        case ValueType::Quaternion: return 'q';
    }
    return '?';
}
}  // namespace

// "Hit" with a float and an int gives "Hit(fi)"; without arguments it gives "Hit()".
void CallKeyInto(std::string& key, std::string_view method, std::span<const Value> args) {
    key.assign(method);
    key += '(';
    for (const Value& v : args) key += CodeOf(TypeOf(v));
    key += ')';
}

std::string CallKey(std::string_view method, std::span<const Value> args) {
    std::string key;
    CallKeyInto(key, method, args);
    return key;
}

void StateWriter::Put(const Value& v) {
    if (m_overflow) return;
    thread_local wire::Writer w;  // kept: a field is encoded without an allocation of its own
    w.Clear();
    w.Val(v);
    // Checked before appending, so a field goes in whole or not at all: with 1020 bytes held, one
    // of 4 still fits, one of 5 overflows.
    if (m_bytes.size() + w.Size() > limits::kMaxStatePayload) {
        m_overflow = true;
        return;
    }
    m_bytes.insert(m_bytes.end(), w.Data().begin(), w.Data().end());
    ++m_fields;
}

bool StateReader::NextValue(Value& v) {
    if (!Ok()) return false;
    if (AtEnd()) {
        m_error = "read past the last field";
        return false;
    }
    wire::Reader r(m_bytes.subspan(m_pos));
    size_t before = r.Remaining();
    if (!r.Val(v, limits::kMaxStatePayload)) {
        m_error = "malformed field: " + r.Error();
        return false;
    }
    // The bytes used are the drop in Remaining; a failed decode leaves the position alone.
    m_pos += before - r.Remaining();
    return true;
}

// The type must match exactly, with no conversion: an int field read as float fails and leaves
// `out` untouched.
template <class T>
bool StateReader::Get(T& out) {
    Value v;
    if (!NextValue(v)) return false;
    if (auto* p = std::get_if<T>(&v)) {
        out = std::move(*p);
        return true;
    }
    m_error = std::string("field holds a ") + TypeName(TypeOf(v)) + ", read as " + TypeName(ArgType<T>::type);
    return false;
}

template bool StateReader::Get(bool&);
template bool StateReader::Get(int32_t&);
template bool StateReader::Get(float&);
template bool StateReader::Get(double&);
template bool StateReader::Get(std::string&);
template bool StateReader::Get(Vector2&);
template bool StateReader::Get(Vector3&);
template bool StateReader::Get(Quaternion&);

NetObject::NetObject(RoomClient* client, uint32_t id, int owner, std::string templateName, Vector3 position,
                     Quaternion rotation)
    : m_client(client), m_id(id), m_owner(owner), m_template(std::move(templateName)), m_position(position),
      m_rotation(rotation) {}

bool NetObject::IsMine() const { return m_client && m_client->IsMine(*this); }

// The "(" ends the name, so "Hit" drops "Hit()" and "Hit(f)" but keeps "HitAll(f)".
void NetObject::Unbind(std::string_view method) {
    std::string prefix = std::string(method) + "(";
    for (auto it = m_receivers.begin(); it != m_receivers.end();)
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? m_receivers.erase(it) : std::next(it);
}

}  // namespace engine::net
