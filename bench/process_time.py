#!/usr/bin/env python3
"""Whole-process times of commands, interleaved round by round so that drift
of the machine hits every command alike; prints medians and the ratio to the
first command.

Usage: bench/process_time.py ROUNDS 'COMMAND ARGS...' 'COMMAND ARGS...' ...
"""

import os
import statistics
import sys
import time


def main():
    rounds = int(sys.argv[1])
    commands = [c.split() for c in sys.argv[2:]]
    times = [[] for _ in commands]
    devnull = os.open(os.devnull, os.O_RDWR)
    quiet = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    for _ in range(rounds):
        for command, samples in zip(commands, times):
            start = time.perf_counter_ns()
            pid = os.posix_spawn(command[0], command, {}, file_actions=quiet)
            os.waitpid(pid, 0)
            samples.append(time.perf_counter_ns() - start)
    base = statistics.median(times[0])
    for command, samples in zip(commands, times):
        median = statistics.median(samples)
        print(f"{median / 1e6:.3f} ms  x{median / base:.2f}  {' '.join(command)}")


if __name__ == "__main__":
    main()
