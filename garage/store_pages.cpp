/*
 * Finds pages by object name: opening the panel asks ShowPage for the first page's name, which
 * turns the matching page on and the others off.
 */
#include "garage/store_pages.h"

#include "engine/log.h"

StorePages::StorePages() {
    operation("ShowPage", &StorePages::ShowPage);
    operation("StoreClick", &StorePages::StoreClick);
    operation("StoreCloseClick", &StorePages::StoreCloseClick);
}

void StorePages::onEnable() {
    if (!pages.empty())
        if (engine::GameObject* first = pages.front().get()) ShowPage(first->name);
}

void StorePages::ShowPage(std::string name) {
    // The name is looked up before anything is switched, because the second loop alone would hide
    // every page for an unknown name.
    bool known = false;
    for (const auto& p : pages)
        if (const engine::GameObject* o = p.get()) known = known || o->name == name;
    if (!known) {
        engine::Log::line("StorePages: no page ", name);
        return;
    }
    for (const auto& p : pages)
        if (engine::GameObject* o = p.get()) o->setActive(o->name == name);
}

void StorePages::StoreClick() {
    gameObject().setActive(true);
}

void StorePages::StoreCloseClick() {
    gameObject().setActive(false);
}
