#pragma once

/// How long a test waits for something it expects to happen: a minute. Every
/// wait polls its condition and ends as soon as it holds, so the limit costs a
/// fast machine nothing and keeps a busy one (other builds beside it, a first
/// run building the font cache) from failing a test that is right.
constexpr int WaitLimitMs = 60000;
