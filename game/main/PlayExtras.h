// What a run adds on top of the game: the autoplay bot (--autoplay) with its line per game, and
// photos of the look (--photo-at T:FILE, and the key P in the window).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/Runner.h"
#include "main/Options.h"

// The run's hooks with the bot and the timed photos chained after `inner`. `seed` is the run's.
// A photo that cannot be taken or written, or whose time the run never reaches, is said on
// stderr and sets `*failed` (when given); a failed one also stops the run, as a screenshot does.
eng::RunHooks playExtrasHooks(const Options& options, uint32_t seed, eng::RunHooks inner,
                              std::shared_ptr<bool> failed = nullptr);

// Writes a photo of the look on screen to `file` (a PNG); false, with `error` set, when no styled
// model is on screen, the renderer cannot read pictures back or the file cannot be written.
bool writeLookPhoto(const std::string& file, std::string& error);

// Where the key P puts its photos: $XDG_PICTURES_DIR/Rougeline, else ~/Pictures/Rougeline, with a
// file name of the moment that is not taken yet. "" when neither folder can be named.
std::string photoFileForKey();
