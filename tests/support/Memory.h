// The memory this process holds, for the tests and tools that watch it grow.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The resident set of this process in kilobytes; 0 where /proc cannot tell.
long residentKb();
