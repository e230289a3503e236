#pragma once

#include <cstddef>
#include <memory>

// A plain base object that can hand its lifetime to a process-wide ring of
// 50 slots: the 51st object so handed releases the ring's hold on the 1st.
// The ring shares ownership, so an object that somebody still holds is
// freed only when its last holder lets it go, never under that holder.
class TAutoObject {
public:
    static constexpr int kRingSize = 50;

    TAutoObject() = default;  // the caller owns the object
    virtual ~TAutoObject() = default;
    TAutoObject(const TAutoObject&) = delete;
    TAutoObject& operator=(const TAutoObject&) = delete;

    // Makes an object whose lifetime the ring holds; keep the returned
    // pointer only as long as the object is used.
    template <class T, class... A>
    static std::shared_ptr<T> CreateAutoDestroy(A&&... args) {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        p->m_bAutoDestroy = true;
        PutInRing(p);
        return p;
    }
    bool AutoDestroy() const { return m_bAutoDestroy; }

    // A memory block of ASize bytes; FreeBlockAt frees it (P keeps its value).
    static void AllocTo(void*& P, std::size_t ASize);
    static void FreeBlockAt(void*& P);
    // Hooks where modules create and free objects and buffers; no effect.
    static void TrackObjectCreated(const void*, const void*) {}
    static const void* TrackObjectFreed(const void* P) { return P; }

    // Releases every slot (end of the process; tests) and restarts at slot 0.
    static void ClearRing();

private:
    static void PutInRing(std::shared_ptr<TAutoObject> AObject);
    bool m_bAutoDestroy = false;
};
