"""Writes the map's model templates under assets/Map: road pieces and ground
per world, the empty-cell marker, the trees, the towers and defenders, and
the Mother Trees.

    python3 content/models/make_map_models.py
"""

import defenders
import ground
import mother
import plants
from modelkit import written


def main():
    ground.write_all()
    plants.write_all()
    defenders.write_all()
    mother.write_all()
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
