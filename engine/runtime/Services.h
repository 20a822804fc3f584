// The running engine's services, one accessor each. Code that uses a few of them includes this
// and the headers of the services it calls; only code that makes or holds the engine itself
// includes Engine.h.
#pragma once

namespace eng {

class ActionManager;
class AudioPlayer;
class Director;
class EventDispatcher;
class Files;
class KeyValueStore;
class Random;
class RecordingAudioPlayer;
class Scheduler;
class TextureCache;

// Each reaches the current engine (Engine::instance()), which must exist.
Director& director();
Scheduler& scheduler();
ActionManager& actionManager();
EventDispatcher& eventDispatcher();
Files& files();
TextureCache& textures();
Random& random();
KeyValueStore& store();
AudioPlayer& audio();
RecordingAudioPlayer& audioLog();

}  // namespace eng
