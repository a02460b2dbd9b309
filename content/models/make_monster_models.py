"""Writes the kingdom's soldiers, one template per Monster row's `action`,
under assets/monster.

    python3 content/models/make_monster_models.py
"""

import monsters
from modelkit import written


def main():
    monsters.write_all()
    print("wrote %d templates" % len(written))


if __name__ == "__main__":
    main()
