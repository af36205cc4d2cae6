// Standard input, output and error that a launcher left closed.
#pragma once

namespace pmx {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no later open (the
// display's connection, a file) takes one of them and then receives what is written to the
// standard streams. Call it first thing in main. False when one could not be opened.
bool openClosedStandardStreams();

}  // namespace pmx
