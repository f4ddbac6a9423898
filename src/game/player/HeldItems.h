#pragma once
// Items a workshop screen has taken out of the bags while it is open (the piece and stone
// on the enhancing bench, the two potions of a synthesis). Each holder can put its items
// back into the bags for a moment and take them out again; every save is written with the
// items put back, so a crash or a kill while a workshop is open loses none of them.
#include <vector>

class HeldItems {
public:
    class Holder {
    public:
        virtual ~Holder() = default;
        // Puts the held items into the bags, noting where they went.
        virtual void PutBack() = 0;
        // Takes exactly those items out of the bags again.
        virtual void TakeOut() = 0;
    };

    static void Add(Holder* holder);
    static void Remove(Holder* holder);

    // While it lives, every holder's items are in the bags.
    class PutBackScope {
    public:
        PutBackScope();
        ~PutBackScope();
        PutBackScope(const PutBackScope&) = delete;
        PutBackScope& operator=(const PutBackScope&) = delete;

    private:
        std::vector<Holder*> m_done;
    };

    static std::vector<Holder*> m_listHolder;
};
