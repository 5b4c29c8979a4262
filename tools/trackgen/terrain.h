// Terrain shaping for procedural tracks: erosion, the drivable course and
// the baked sun light. Heights are in terrain height steps (0..255); one
// grid sample spans two map cells, that is four height steps.
#pragma once

#include "grid.h"
#include "random.h"

#include <vector>

namespace trackgen {

// Height steps per grid sample of horizontal distance.
constexpr double kStepsPerSample = 4.0;

// Separable box blur, repeated passes times (three passes approach a
// Gaussian), wrapping at the edges.
FloatGrid Blur(const FloatGrid& grid, int radius, int passes = 3);

// Droplet erosion: droplets run downhill, pick up material where they
// speed up and drop it where they slow down, carving gullies and filling
// valley floors.
void ErodeHydraulic(FloatGrid& height, int droplets, Random& random, double strength = 1.0);

// Slumps slopes steeper than talus (height steps per sample) a little at a
// time, softening noise cliffs into screes.
void ErodeThermal(FloatGrid& height, double talus, int passes, double rate = 0.25);

// Slope as rise over run (1 is 45 degrees) from central differences.
FloatGrid Slope(const FloatGrid& height);

// A closed course: centre line points in grid samples, one every half
// sample, in driving order, with the road height at each point.
struct Course {
    std::vector<double> x, y, height;
    double halfWidth = 12; // the flat road, in samples
    double shoulder = 16;  // blend from the road into the terrain, samples
    double verge = 0;      // strip of vergeMaterial beside the road, samples
    int vergeMaterial = 0;
};

struct CourseShape {
    double radius = 165;  // mean distance of the loop from the grid centre
    double wobble = 0.34; // radial wander relative to the radius
    int harmonics = 5;
    double halfWidth = 12, shoulder = 16;
    double maxGrade = 0.18; // rise over run along the road
    double minHeight = 0;   // the road never goes below this (above water)
    double lift = 0;        // added to the smoothed terrain height
    double minBend = 42;    // tightest bend radius, samples (the car turns 75 degrees a
                            // second at 48 samples a second: a 37-sample circle)
};

// A star-shaped loop around the grid centre (so it never crosses itself),
// its height profile smoothed from the terrain under it and its grade
// limited.
Course MakeCourse(const FloatGrid& height, const CourseShape& shape, Random& random);

// Distance of every sample from the course centre line (samples), and the
// index of the nearest centre line point, up to a limit.
struct CourseField {
    FloatGrid distance;
    Grid<int> nearest;
};
CourseField MeasureCourse(const Course& course, double limit);

// Lays the road into the terrain: flat across its width at the course
// height, blending into the terrain over the shoulder.
void FlattenCourse(FloatGrid& height, const Course& course, const CourseField& field);

// Sun light of every sample, 0..1: diffuse from the sun at azimuth (radians,
// 0 along +X, growing towards +Y) and elevation, with cast shadows and
// a little darkening in hollows.
FloatGrid BakeLight(const FloatGrid& height, double azimuth, double elevation);

} // namespace trackgen
