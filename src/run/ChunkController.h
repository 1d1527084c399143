#pragma once
// A marker that scene pieces may carry; it does nothing.
#include "platform/core/Behaviour.h"

class ChunkController : public eng::Behaviour {};
