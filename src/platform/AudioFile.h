#pragma once

#include <string>
#include <string_view>

namespace shoal {

// The sound files the game plays are outside input: before a decoder sees one, its header is
// held against what we ship (PCM WAV, 8 or 16 bit, mono or stereo) or the Ogg page magic.
namespace AudioFile {

// Empty when the bytes may go to the decoder, otherwise why not ("the data chunk runs past the
// end of the file").
std::string Problem(std::string_view bytes);

}  // namespace AudioFile
}  // namespace shoal
