#pragma once
// How far one path has got with the running wave: the monsters spawned so
// far out of all it has to spawn. One record per path index, made fresh for
// every wave; PathNum stays 0 in the battle (the index says which path).
class MonsterWaveThisPath {
public:
    int PathNum = 0;
    int currentMonsterNum = 0;
    int maxMonsterNum = 0;
    bool isFinishedGenerating = false;

    MonsterWaveThisPath() = default;
    MonsterWaveThisPath(int pathnum1, int maxMonster1) : PathNum(pathnum1), maxMonsterNum(maxMonster1) {}
};
