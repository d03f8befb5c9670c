"""Decodes an animated PNG with Pillow into what a viewer shows, for the export tests: a header of
width, height, frame count and loop count (four little-endian 32-bit words), then per frame its
duration in milliseconds (a little-endian double) and its RGBA pixels, straight, rows top-down."""
import struct
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image, open(sys.argv[2], "wb") as out:
    frames = getattr(image, "n_frames", 1)
    out.write(struct.pack("<4I", image.width, image.height, frames, image.info.get("loop", 1)))
    for index in range(frames):
        image.seek(index)
        out.write(struct.pack("<d", float(image.info.get("duration", 0))))
        out.write(image.convert("RGBA").tobytes())
