// video_file — what the emulated screen shows, written as a video (--video
// FILE) through the FFmpeg libraries: H.264 in .mp4, VP9 in .webm, chosen by
// the file's extension. Headless and replayed runs get one video frame per
// shown frame at the engine's 50 frames a second; a live window run keeps the
// time the frames were shown (frames closer than 1/50 s are dropped, a slower
// frame is held).
//
// The run's sound (sound.h) goes with it: AAC in .mp4, Opus in .webm, mono at
// 48000 samples a second.
//
// LIMITATIONS: one video a run; an odd width or height is scaled to the next
// even size (the encoders want even sizes).
// DEPENDENCIES: exec.h (types); libavformat, libavcodec, libswscale, libavutil; lap_board.h
// (the time trial's board, stamped into the frames).
#pragma once

#include "amiga/exec.h"

// Called by the start-up code: checks the file's extension and that its
// encoder is there. False (printed why) when the run cannot go on.
bool HostVideoFile_Start();
// Called by the start-up code after the engine: finishes the file. False when
// it could not be written (printed why).
bool HostVideoFile_Stop();
// True while a video is being written (the window shows a mark then).
bool HostVideoFile_Recording();
// Every shown frame: the picture, width × height RGB triples, no gap between
// rows. Called by ChangeScreenBuffer.
void HostVideoFile_Frame(const UBYTE* rgb, LONG width, LONG height);
// Every frame's sound, count samples from -1 to 1, before the frame is shown.
// Called by the sound output (sound.h); samples stay the caller's.
void HostVideoFile_Sound(const float* samples, long count);
