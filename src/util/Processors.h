// The processors this process may run on: its CPU affinity, else what the
// hardware reports, at least 1.
#pragma once

int AvailableProcessors();
