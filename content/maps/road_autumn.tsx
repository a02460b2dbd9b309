<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="Road_Snowfield" tilewidth="64" tileheight="64" tilecount="20" columns="5">
 <image source="road_autumn.png" width="320" height="256"/>
</tileset>
