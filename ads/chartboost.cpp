#include "ads/chartboost.h"

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

void Chartboost::awake() {
    if (Chartboost* other = instance.get(); other && other != this) {
        world().destroy(&gameObject());
        return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
    if (AdInitializer::AllowedChartboostInitialization) {
        engine::Log::line(
            "Initialization of Charboost Allowed From AdInitializer, Finaly Calling Chartboost");
        AdNetworkSimulation::network(AdvertisementType::Chartboost).initialize();
    } else {
        engine::Log::line("Initialization of Charboost not Allowed Till Now From AdInitializer");
    }
}

Chartboost& Chartboost::createAnew() {
    engine::World& world = engine::World::get();
    // Destruction waits for the end of the frame; the old one stops being the instance now,
    // so the new one does not take itself for a second copy.
    if (Chartboost* old = instance.get()) {
        instance = nullptr;
        world.destroy(&old->gameObject());
    }
    engine::GameObject* object = world.createObject("Chartboost");
    return *object->addComponent<Chartboost>();
}
