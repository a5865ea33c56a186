/*
 * Starts the windowed program, giving it the running count of heap bytes.
 */
#include "cmd/vantrel-gui/allocated.hpp"
#include "internal/gui/window/start_up.hpp"

int main(int argc, char** argv) { return vantrel::gui::window::Main(argc, argv, vantrel::gui::Allocated); }
